#pragma once

#include <QLatin1String>
#include <QStringView>

namespace ryvo {

// The kind of device a copy runs on, as its announcement tells it under "type". On the wire and
// in the peer table (DeviceInfo::type) a type is a text, kept as it came and compared exactly;
// these are the codes the program knows by name. A copy on a platform without a code announces
// none, and any text that is not one of the codes (the empty one included) is Unknown.
enum class DeviceType {
    Unknown,
    Android,       // "01"
    MacOS,         // "02"
    IOS,           // "03"
    Windows,       // "04"
    OtherComputer, // "05": a computer of a kind no platform of ours announces
};

// The wire text of `type`: "01" to "05", "" for Unknown. Every code is two characters.
constexpr QLatin1String deviceTypeCode(DeviceType type)
{
    switch (type) {
    case DeviceType::Android: return QLatin1String("01");
    case DeviceType::MacOS: return QLatin1String("02");
    case DeviceType::IOS: return QLatin1String("03");
    case DeviceType::Windows: return QLatin1String("04");
    case DeviceType::OtherComputer: return QLatin1String("05");
    case DeviceType::Unknown: break;
    }
    return QLatin1String("");
}

// The type a received code names; Unknown for any text that is not exactly one of the codes.
inline DeviceType deviceTypeFromCode(QStringView code)
{
    for (const DeviceType type : {DeviceType::Android, DeviceType::MacOS, DeviceType::IOS, DeviceType::Windows,
                                  DeviceType::OtherComputer}) {
        if (code == deviceTypeCode(type))
            return type;
    }
    return DeviceType::Unknown;
}

} // namespace ryvo
