# Run by CPack between installing into its staging folder and building the package. The
# program finds its help file beside itself, but /usr/bin is for commands alone, so in the
# package the two live in /usr/lib/lantavue/ and /usr/bin/lantavue is a link to the program.
# Qt reads the program's own path through the link, so the help file is found beside it and
# the settings, that folder being the system's, go to $XDG_CONFIG_HOME/lantavue/.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/lantavue")
  message(FATAL_ERROR "package layout: no program at ${root}/bin/lantavue")
endif()
file(MAKE_DIRECTORY "${root}/lib/lantavue")
file(RENAME "${root}/bin/lantavue" "${root}/lib/lantavue/lantavue")
if(EXISTS "${root}/bin/lantavue.chm")
  file(RENAME "${root}/bin/lantavue.chm" "${root}/lib/lantavue/lantavue.chm")
endif()
file(CREATE_LINK ../lib/lantavue/lantavue "${root}/bin/lantavue" SYMBOLIC)
