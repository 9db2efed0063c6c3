#pragma once

#include <dirent.h>

namespace ryvo::test {

// The number of descriptors this process holds open; -1 when /proc cannot be read.
inline int openDescriptors()
{
    int count = 0;
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(dir);
    return count - 1; // the one opendir holds
}

} // namespace ryvo::test
