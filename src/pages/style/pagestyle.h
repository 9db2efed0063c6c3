#pragma once

#include <QColor>
#include <QSize>

// The sizes and colours the pages fix, in logical pixels, side by side so that they can be found
// and changed in one place. Everything else follows the application palette (light or dark).
// A colour that text or a glyph is drawn in, or that text is drawn on, is a ColourPair: its light
// value for light palettes, its dark value for dark ones (style/palettecolours.h chooses). The
// light values of the colours the design fixes are kept as they are; they have a dark value of
// their own only where they would be unreadable on a dark palette, otherwise both are the same.
namespace ryvo::style {

struct ColourPair
{
    QColor light;
    QColor dark;
};

// Windows
inline constexpr QSize kDesktopWindowSize{759, 600};
// The phone layout previewed on a desktop (RYVO_FORM_FACTOR=phone): a portrait phone screen.
inline constexpr QSize kPhoneWindowSize{400, 760};

// Home page, desktop layout: device list | divider | conversation pane
inline constexpr int kDeviceListWidth = 240;
inline constexpr int kDividerWidth = 1;
inline constexpr int kDividerHeight = 600;
inline constexpr int kDividerShadowWidth = 6; // the soft shadow cast over the device list
inline constexpr QColor kDividerShadowColor{0, 0, 0, 40};

// App bars: the phone home page and the pages opened above it
inline constexpr int kAppBarHeight = 56;
// The theme's blue, dark enough for white text on it (4.6:1).
inline constexpr QColor kPrimaryColor{0x19, 0x76, 0xD2};
inline constexpr QColor kOnPrimaryColor{0xFF, 0xFF, 0xFF};
// The settings page's title bar: title and back control drawn in black on a light bar; on a dark
// palette, in the palette's text colour on its base (black would not be seen).
inline constexpr QColor kSettingsBarForeground{0x00, 0x00, 0x00};
inline constexpr QColor kSettingsBarBackground{0xFF, 0xFF, 0xFF};

// Device list
inline constexpr int kDeviceIconDesktop = 42;
inline constexpr int kDeviceIconPhone = 48;
inline constexpr int kDeviceRowPadding = 10;
inline constexpr int kDeviceRowSpacing = 12; // between the icon and the texts
// The highlighted row: a light tint of blue; a dark one on a dark palette, where the palette's
// light text would not read on the light tint.
inline constexpr ColourPair kSelectedRowColour{{0xBB, 0xDE, 0xFB}, {0x26, 0x4D, 0x73}};
inline constexpr QColor kSelectedRowText{0x21, 0x21, 0x21}; // on the light tint; the palette's text on the dark one
inline constexpr int kRefreshStripHeight = 40;
inline constexpr int kSettingsButtonSize = 32;
inline constexpr int kToolIconSize = 24;
inline constexpr int kProgressIndicatorSize = 40;
inline constexpr int kPullRefreshDistance = 64; // how far the list is pulled down to refresh
// The unread badge at the right of a row: white figures on a blue dark enough for small text
// (4.6:1), a pill at least as wide as it is high.
inline constexpr QColor kUnreadBadgeColor{0x19, 0x76, 0xD2};
inline constexpr QColor kUnreadBadgeText{0xFF, 0xFF, 0xFF};
inline constexpr int kUnreadBadgeHeight = 20;
inline constexpr int kUnreadBadgePadding = 6; // left and right of the figures
inline constexpr int kUnreadBadgeSpacing = 8; // between the texts and the badge
inline constexpr int kUnreadBadgeMaxCount = 99; // more shows as "99+"
// The count of the messages that wait for a peer: a clock and the figure, outlined, left of the
// unread badge.
inline constexpr int kWaitingCountHeight = 16;
inline constexpr int kWaitingCountPadding = 4;
// The tray icon's dot while anything is unread.
inline constexpr QColor kUnreadDotColor{0xE5, 0x39, 0x35};

// The marks of a peer's identity, after its name in the device list and in the conversation
// header: a lock for a peer reached over the secure channel (in the row's secondary text colour),
// a shield with a tick for one whose verification code the person compared, a warning triangle
// for one whose identity changed or that stopped speaking securely. Each colour reads at 3:1 and
// more on every background a row has (the light and dark bases, the highlighted row's tints).
inline constexpr int kTrustMarkSize = 16;
inline constexpr int kTrustMarkSpacing = 4; // between the name and the mark
inline constexpr ColourPair kVerifiedColour{{0x2E, 0x7D, 0x32}, {0x81, 0xC7, 0x84}};
// Also the "not verified" text beside a message's time (4.5:1 and more on both windows).
inline constexpr ColourPair kIdentityWarningColour{{0xA8, 0x43, 0x00}, {0xFF, 0xB7, 0x4D}};
// The warning above a conversation whose peer's identity changed: a pale amber under dark text,
// and a dark amber under the dark palette's own light text.
inline constexpr ColourPair kWarningBannerColour{{0xFF, 0xF3, 0xE0}, {0x3D, 0x2E, 0x12}};
inline constexpr QColor kWarningBannerText{0x21, 0x21, 0x21}; // on the pale amber
inline constexpr int kWarningBannerPadding = 12;
// The verification code as people compare it: large, in groups.
inline constexpr qreal kVerificationCodeScale = 1.7;

// Text that says something failed, on the page or a form (a red readable on both palettes).
inline constexpr ColourPair kErrorTextColour{{0xC6, 0x28, 0x28}, {0xFF, 0x8A, 0x80}};
// Text that acts as a link or a link-like button.
inline constexpr ColourPair kLinkColour{{0x15, 0x65, 0xC0}, {0x90, 0xCA, 0xF9}};

// The add-by-address dialog
inline constexpr int kAddressFieldWidth = 200;

// Settings page
inline constexpr int kDeviceNameFieldWidth = 220;
inline constexpr int kDeviceNameMaxCharacters = 24;

// Conversation page, desktop layout: header, line, list, line and input row stacked in a block
// 500 wide at the top left of the conversation pane.
inline constexpr int kTalkBlockWidth = 500;
inline constexpr int kTalkHeaderHeight = 52;
inline constexpr int kTalkNameWidth = 372;
inline constexpr int kTalkUpperLineWidth = 500;
inline constexpr int kTalkListHeight = 420;
inline constexpr int kTalkLowerLineWidth = 502;
inline constexpr ColourPair kTalkLineColour{{0xE0, 0xE0, 0xE0}, {0x4A, 0x4A, 0x4A}};

// Conversation entries
inline constexpr int kEntryLabelWidth = 324;  // time label box and widest bubble, desktops
inline constexpr int kEntryPhoneMargin = 120; // phones: the screen width less this
inline constexpr int kBubbleMinWidth = 50;
inline constexpr int kBubbleRadius = 8;
// The bubbles: the fixed light grey and light blue; on a dark palette a dark grey and a dark
// blue, where the palette's light text would not read on the light ones. On the light bubbles the
// text is dark whatever the palette.
inline constexpr ColourPair kPeerBubbleColour{{0xD5, 0xD5, 0xD5}, {0x4A, 0x4A, 0x4A}};
inline constexpr ColourPair kOwnBubbleColour{{0xB3, 0xD7, 0xF7}, {0x2A, 0x4D, 0x6E}};
inline constexpr QColor kBubbleTextColour{0x21, 0x21, 0x21}; // on the light bubbles
// The time labels are grey: the palette's text colour toward its window colour
// (style::secondaryText), which reads on both palettes where a fixed light grey does not.
inline constexpr QColor kShareSymbolColour{0x03, 0xA9, 0xF4}; // light blue, seen on both palettes
inline constexpr ColourPair kDownloadColour{{0x19, 0x76, 0xD2}, {0x64, 0xB5, 0xF6}};
inline constexpr int kFileIconSize = 68;
inline constexpr int kFileNameWidth = 70;
// The delivery ticks beside the time of an own entry: grey once stored, blue once delivered; a
// red mark when it was given up.
inline constexpr QSize kDeliveryTicksSize{18, 12};
inline constexpr int kDeliveryTicksGap = 4; // between the time and the ticks
inline constexpr QColor kStoredTickColour{0x9E, 0x9E, 0x9E};
inline constexpr QColor kDeliveredTickColour{0x21, 0x96, 0xF3};
inline constexpr QColor kNotDeliveredColour{0xE5, 0x39, 0x35}; // a red readable on light and dark

// Scrolling back and search results: the line shown while a page of the history loads, and the
// tint behind the entry a search result opened (a pale amber, and a muted one on dark palettes,
// both under text of the palette's own colour).
inline constexpr int kHistoryLoadingHeight = 28;
inline constexpr QColor kFoundEntryColour{0xFF, 0xEC, 0xB3};
inline constexpr QColor kFoundEntryColourOnDark{0x5D, 0x4A, 0x1A};

// Saving a peer's file: the panel beside its file icon
inline constexpr int kDownloadPanelMaxWidth = 236;
inline constexpr int kDownloadPanelSpacing = 8;   // between the file column and the panel
inline constexpr int kDownloadBarHeight = 4;
inline constexpr int kDownloadCancelSize = 22;


// Conversation input row
inline constexpr int kInputRowHeight = 80;
inline constexpr int kInputFieldHeight = 60;
inline constexpr int kInputFieldMinWidth = 150;
inline constexpr int kInputFieldMaxWidth = 400; // desktops
inline constexpr int kInputPhoneMargin = 100;   // phones: the screen width less this
inline constexpr QSize kFileButtonSize{71, 50};

// Welcome view
inline constexpr QSize kWelcomeTitleSize{499, 60};
inline constexpr int kWelcomeTextWidth = 449;

} // namespace ryvo::style
