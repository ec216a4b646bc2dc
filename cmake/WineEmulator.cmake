# The Windows cross build runs its tests (and their discovery) under wine, through
# scripts/wine-run.sh, with the DLLs they load found where the build took them from (the Qt SDK,
# the compiler's runtime) and a wine prefix of the build's own.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING) OR CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
set(gw_dll_folders "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${found}")
    get_filename_component(folder "${found}" DIRECTORY)
    get_filename_component(folder "${folder}" REALPATH)
    list(APPEND gw_dll_folders "${folder}")
  endif()
endforeach()
if(GW_BUILD_UI)
  list(APPEND gw_dll_folders "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
endif()
list(REMOVE_DUPLICATES gw_dll_folders)
string(REPLACE ";" ":" gw_dll_path "${gw_dll_folders}")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh --dll-path ${gw_dll_path} --prefix ${PROJECT_BINARY_DIR}/wine)
