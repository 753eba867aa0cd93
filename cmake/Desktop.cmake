# Desktop integration: the application icon (also built into the program as its window icon),
# the desktop entry and the AppStream metadata, installed where desktops look for them.
include(GNUInstallDirs)

set(VISTREL_APP_ID org.vistrel.Vistrel)
set(icon_sizes 16 24 32 48 64 128 256)

set(window_icons)
foreach(size IN LISTS icon_sizes)
  list(APPEND window_icons data/icons/hicolor/${size}x${size}/apps/${VISTREL_APP_ID}.png)
endforeach()
qt_add_resources(vistrel_core vistrel_icons PREFIX /icons BASE data/icons FILES ${window_icons})
target_compile_definitions(vistrel_core PRIVATE VISTREL_APP_ID="${VISTREL_APP_ID}")

install(TARGETS vistrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${VISTREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release and the manual page carry the project's version.
configure_file(data/${VISTREL_APP_ID}.metainfo.xml.in ${VISTREL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${VISTREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(data/vistrel.1.in vistrel.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vistrel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/icons/${VISTREL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS icon_sizes)
  install(FILES data/icons/hicolor/${size}x${size}/apps/${VISTREL_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

if(BUILD_TESTING)
  add_test(NAME InstallIntoTemporaryPrefix
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/check_install.sh
                   ${CMAKE_BINARY_DIR} ${VISTREL_APP_ID})
endif()
