# What `cmake --install` puts under the prefix. The application finds its
# pictures and sounds in <prefix>/share/kavren from its own folder,
# <prefix>/bin, so the two folders keep these names whatever GNUInstallDirs
# would choose.
#
#   bin/kavren, bin/kavren-emulator, bin/kavren-inspect
#   lib/kavren/           the subsystems' libraries, when they are shared
#   share/kavren/         every picture and sound, as kavren-artwork makes them
#   share/applications/kavren.desktop
#   share/icons/hicolor/<size>x<size>/apps/kavren.png
#   share/doc/kavren/README.md   with the credits and licence of the icons

foreach(program kavren kavren-emulator kavren-inspect)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()

if(KAVREN_SHARED_LIBS)
  get_property(libraries GLOBAL PROPERTY KAVREN_LIBRARIES)
  install(TARGETS ${libraries} LIBRARY DESTINATION ${KAVREN_INSTALL_LIBDIR})
endif()

if(TARGET kavren_artwork_files)
  # The stamp that tells the build the folder is made stays behind.
  install(DIRECTORY ${KAVREN_RESOURCES_DIR}/ DESTINATION share/kavren
          PATTERN .made-by-kavren-artwork EXCLUDE)
  install(DIRECTORY ${KAVREN_APP_ICONS_DIR}/ DESTINATION share/icons/hicolor)
  install(FILES ${PROJECT_SOURCE_DIR}/data/kavren.desktop DESTINATION share/applications)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/kavren)
