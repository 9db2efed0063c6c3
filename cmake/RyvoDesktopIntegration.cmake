# The program's desktop identity. RYVO_APP_ID names the desktop entry, the AppStream metainfo and
# the icon, and the program announces it as its desktop file name, so that task bars group the
# window under the entry. The icon's source is an SVG; the PNG sizes of the hicolor theme are
# rendered from it at build time.
include(GNUInstallDirs)

set(RYVO_APP_ID "org.ryvo.ryvo")
set(RYVO_ICON_SVG "${PROJECT_SOURCE_DIR}/packaging/icons/ryvo.svg")
set(RYVO_ICON_SIZES 16 22 24 32 48 64 128 256)

find_program(RSVG_CONVERT rsvg-convert REQUIRED DOC "rsvg-convert (librsvg2-bin), renders the application icon")

# ryvo_add_desktop_identity(<target>)
# Renders the icon sizes, embeds them in <target> as the Qt resource :/icons/hicolor/<n>x<n>/apps/
# <id>.png, installs them into the hicolor theme, and passes the id to the code as RYVO_APP_ID.
function(ryvo_add_desktop_identity target)
    set(pngs)
    foreach(size IN LISTS RYVO_ICON_SIZES)
        set(dir "icons/hicolor/${size}x${size}/apps")
        set(png "${CMAKE_CURRENT_BINARY_DIR}/${dir}/${RYVO_APP_ID}.png")
        add_custom_command(OUTPUT "${png}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/${dir}"
            COMMAND "${RSVG_CONVERT}" --width ${size} --height ${size} --output "${png}" "${RYVO_ICON_SVG}"
            DEPENDS "${RYVO_ICON_SVG}"
            COMMENT "Rendering the ${size}x${size} application icon"
            VERBATIM)
        install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/${dir}")
        list(APPEND pngs "${png}")
    endforeach()
    install(FILES "${RYVO_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${RYVO_APP_ID}.svg")
    qt_add_resources(${target} ryvo_app_icon PREFIX "/" BASE "${CMAKE_CURRENT_BINARY_DIR}" FILES ${pngs})
    target_compile_definitions(${target} PRIVATE RYVO_APP_ID="${RYVO_APP_ID}")
endfunction()
