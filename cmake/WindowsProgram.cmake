# gw_windows_program(TARGET ICON): on Windows a window program starts without a console window
# and carries its icon (packaging/icons/ICON-*.png, made into an .ico by icotool) as the
# resource IDI_ICON1, which Explorer, the Start menu and Qt's windows show. Elsewhere nothing.
if(WIN32)
  enable_language(RC)
  find_program(GW_ICOTOOL icotool REQUIRED)
endif()

function(gw_windows_program target icon)
  if(NOT WIN32)
    return()
  endif()
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  set(pngs "")
  foreach(size 16 24 32 48 64 128)
    list(APPEND pngs ${PROJECT_SOURCE_DIR}/packaging/icons/${icon}-${size}.png)
  endforeach()
  set(big ${PROJECT_SOURCE_DIR}/packaging/icons/${icon}-256.png)
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/${icon}.ico)
  add_custom_command(OUTPUT ${ico} COMMAND ${GW_ICOTOOL} -c -o ${ico} ${pngs} --raw=${big}
                     DEPENDS ${pngs} ${big} VERBATIM)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${icon}.rc)
  file(WRITE ${rc} "IDI_ICON1 ICON \"${ico}\"\n")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
  target_sources(${target} PRIVATE ${rc})
endfunction()
