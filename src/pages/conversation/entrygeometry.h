#pragma once

namespace ryvo {

// How the entries of one drawing of the message list are laid out.
struct EntryGeometry
{
    int labelWidth = 0;      // time label box, and the widest a bubble may be
    int deviceIconSize = 0;
};

// The entries' geometry for a list `listWidth` wide on desktops or phones.
EntryGeometry entryGeometry(bool phone, int listWidth);

} // namespace ryvo
