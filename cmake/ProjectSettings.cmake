# Shared build settings: every target of the project links ryvo_settings.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Network Sql Widgets Test)
qt_standard_project_setup()
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

include(GNUInstallDirs)
# The program's private library folder (the window front's module), relative to the prefix.
set(RYVO_INSTALL_PRIVATE_LIBDIR "${CMAKE_INSTALL_LIBDIR}/ryvo")

# Symbols are hidden unless a target says otherwise: the window module exports only its two entry
# points, and the loader resolves the module's own calls and data without looking them up.
# Inline functions and template instances are hidden everywhere, the core's archives included.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_library(ryvo_settings INTERFACE)
target_compile_features(ryvo_settings INTERFACE cxx_std_23)
target_compile_options(ryvo_settings INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(ryvo_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    RYVO_VERSION="${PROJECT_VERSION}")

if(RYVO_SANITIZE)
    target_compile_options(ryvo_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(ryvo_settings INTERFACE -fsanitize=address,undefined)
    # The sanitizer build is also the one that runs the assertions: Q_ASSERT (QT_FORCE_ASSERTS)
    # and assert() (NDEBUG, set by the release flags, is undefined after them).
    target_compile_definitions(ryvo_settings INTERFACE QT_FORCE_ASSERTS)
    target_compile_options(ryvo_settings INTERFACE -UNDEBUG)
endif()

if(RYVO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "RYVO_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++-19")
    endif()
    # libstdc++ 12 declares std::expected (common/result.h) only for a compiler that reports
    # C++20 concepts in full (__cpp_concepts >= 202002), which clang does from version 19 on.
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
        message(FATAL_ERROR "RYVO_FUZZ needs clang 19 or newer for std::expected with libstdc++; "
                            "found clang ${CMAKE_CXX_COMPILER_VERSION}: configure with -DCMAKE_CXX_COMPILER=clang++-19")
    endif()
    target_compile_options(ryvo_settings INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(ryvo_settings INTERFACE -fsanitize=address,undefined)
endif()
