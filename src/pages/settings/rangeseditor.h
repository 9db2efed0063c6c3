#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ryvo {

class WideSearch;

// The address ranges of other subnets on the settings page: the ranges kept, a field to add one
// ("a.b.c.d/nn", Enter or the Add button) and a button to remove the selected one. A range that
// is refused is said so under the field, with the reason. The list is bounded
// (AddressRange::kMaxRanges), so it is a plain list widget.
class RangesEditor : public QWidget
{
    Q_OBJECT

public:
    explicit RangesEditor(WideSearch &search, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QLineEdit *field() const { return m_field; }
    QPushButton *removeButton() const { return m_remove; }
    QLabel *messageLabel() const { return m_message; }

    void add(const QString &text);
    void removeSelected();

private:
    void reload();

    WideSearch &m_search;
    QListWidget *m_list = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QLabel *m_message = nullptr;
};

} // namespace ryvo
