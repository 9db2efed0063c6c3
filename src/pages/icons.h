#pragma once

#include <QIcon>
#include <QString>

namespace ryvo {

// A Material Design icon from the program's resources (":/icons/<name>.svg").
QIcon materialIcon(const QString &name);

// The icon of a peer's device type code: "01" Android, "03" iPhone, "04" Windows desktop, and a
// generic computer for "02" and every other code.
QIcon deviceIcon(const QString &type);

} // namespace ryvo
