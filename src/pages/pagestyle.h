#pragma once

#include <QColor>
#include <QSize>

#include <chrono>

// The sizes and colours the pages fix, in logical pixels, next to each other so a designer
// finds them in one place.
namespace ryvo::style {

// The conversation page on desktops: header, lines, list and input row stacked in a block 500 wide.
inline constexpr int kTalkBlockWidth = 500;
inline constexpr int kTalkHeaderHeight = 52;
inline constexpr int kTalkNameWidth = 372;
inline constexpr int kTalkUpperLineWidth = 500;
inline constexpr int kTalkListHeight = 420;
inline constexpr int kTalkLowerLineWidth = 502;

// Entries of the message list.
inline constexpr int kEntryLabelWidth = 324;        // time label box and widest bubble, desktops
inline constexpr int kEntryPhoneMargin = 120;       // phones: screen width less this
inline constexpr int kBubbleMinWidth = 50;
inline constexpr int kBubbleRadius = 8;
inline constexpr QColor kPeerBubbleColour{0xF1, 0xF1, 0xF1};
inline constexpr QColor kOwnBubbleColour{0xE3, 0xF2, 0xFD};
inline constexpr QColor kTimeLabelColour{0x9E, 0x9E, 0x9E};
inline constexpr QColor kShareSymbolColour{0x03, 0xA9, 0xF4}; // light blue
inline constexpr int kFileIconSize = 68;
inline constexpr int kFileNameWidth = 70;
inline constexpr int kDeviceIconSizeDesktop = 42;
inline constexpr int kDeviceIconSizePhone = 48;

// The input row under the list.
inline constexpr int kInputRowHeight = 80;
inline constexpr int kInputFieldHeight = 60;
inline constexpr int kInputFieldMinWidth = 150;
inline constexpr int kInputFieldMaxWidth = 400;     // desktops
inline constexpr int kInputPhoneMargin = 100;       // phones: screen width less this
inline constexpr QSize kFileButtonSize{71, 50};

// The welcome view.
inline constexpr QSize kWelcomeTitleSize{499, 60};
inline constexpr int kWelcomeTextWidth = 449;

} // namespace ryvo::style
