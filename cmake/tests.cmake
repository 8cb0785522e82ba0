# The test suite, run by ctest from the host build: host unit tests (registered where they are
# built), the Wine fixture, the target unit tests, the payload scenarios, veltc, and a short fuzz.
set(VELT_WINE_STATE ${CMAKE_BINARY_DIR}/wine)
set(VELT_TOOLS_ENV "VELT_BUILD=${CMAKE_BINARY_DIR};VELT_WINE_STATE=${VELT_WINE_STATE}")

add_test(NAME wine.start COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/start.sh ${VELT_WINE_STATE})
add_test(NAME wine.stop COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/stop.sh ${VELT_WINE_STATE})
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)

function(velt_wine_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 ENVIRONMENT "${VELT_TOOLS_ENV}")
endfunction()

velt_wine_test(target.unit ${CMAKE_SOURCE_DIR}/tests/wine/run.sh ${VELT_WINE_STATE}
               ${VELT_TARGET_DIR}/velt_target_tests.exe)
set_tests_properties(target.unit PROPERTIES WORKING_DIRECTORY ${VELT_TARGET_DIR})

# One test per payload scenario and way of running it; the names come from the scenario tables.
foreach(table scenarios.cpp startup_scenarios.cpp exception_scenarios.cpp)
  file(STRINGS ${CMAKE_SOURCE_DIR}/tests/payloads/${table} scenario_lines REGEX "^      {\"[a-z_]+\",")
  foreach(line IN LISTS scenario_lines)
    string(REGEX MATCH "\"([a-z_]+)\"" _ "${line}")
    set(scenario ${CMAKE_MATCH_1})
    velt_wine_test(payload.${scenario} python3 ${CMAKE_SOURCE_DIR}/tests/payloads/run_scenario.py ${scenario})
  endforeach()
endforeach()

# The language conformance programs: each compiled by veltc and run, its output checked.
file(GLOB lang_programs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/lang/*.velt)
foreach(program IN LISTS lang_programs)
  get_filename_component(name ${program} NAME_WE)
  velt_wine_test(lang.${name} python3 ${CMAKE_SOURCE_DIR}/tests/lang/run_program.py ${name})
endforeach()

# Files and data exchange under Wine with more than one program or a program stopped from outside:
# the clipboard (one display-wide clipboard: never two such tests at once), a save interrupted, and
# the dialogs answered through the keyboard (which goes to one window at a time).
velt_wine_test(files.clipboard python3 ${CMAKE_SOURCE_DIR}/tests/files/clipboard.py)
set_tests_properties(files.clipboard PROPERTIES RESOURCE_LOCK clipboard)
velt_wine_test(files.save python3 ${CMAKE_SOURCE_DIR}/tests/files/save.py)
velt_wine_test(files.dialogs python3 ${CMAKE_SOURCE_DIR}/tests/files/dialogs.py)
set_tests_properties(files.dialogs PROPERTIES RESOURCE_LOCK display)

# veltc's command line: build without -o, --version, run (under the fixture's Wine).
velt_wine_test(veltc.command_line python3 ${CMAKE_SOURCE_DIR}/tests/veltc/command_line.py)

# ShowURL with a test browser registered in the fixture's prefix.
velt_wine_test(wine.show_url python3 ${CMAKE_SOURCE_DIR}/tests/wine/show_url.py)

# The media programs: run with the sound device routed to files, what they played checked too.
file(GLOB media_programs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/media/*.velt)
foreach(program IN LISTS media_programs)
  get_filename_component(name ${program} NAME_WE)
  velt_wine_test(media.${name} python3 ${CMAKE_SOURCE_DIR}/tests/media/run_media.py ${name})
endforeach()

velt_wine_test(media.capture python3 ${CMAKE_SOURCE_DIR}/tests/media/run_target_capture.py *Capture.*)

# The example `make run` shows must keep compiling.
add_test(NAME veltc.example COMMAND $<TARGET_FILE:veltc> build ${CMAKE_SOURCE_DIR}/examples/hello.velt
         --loose ${CMAKE_BINARY_DIR}/example-check)

add_test(NAME veltc.routines COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/payloads/check_routines.py
         $<TARGET_FILE:veltc> ${CMAKE_SOURCE_DIR}/abi/routines.def)

if(VELT_CLANGXX)
  add_test(NAME fuzz.payload COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run.sh ${CMAKE_BINARY_DIR} 20)
  add_test(NAME fuzz.tokenizer COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run.sh ${CMAKE_BINARY_DIR} 10 tokenizer)
  add_test(NAME fuzz.frontend COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run.sh ${CMAKE_BINARY_DIR} 10 frontend)
  add_test(NAME fuzz.streams COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run.sh ${CMAKE_BINARY_DIR} 10 streams)
  add_test(NAME fuzz.descriptions COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run.sh ${CMAKE_BINARY_DIR} 10 descriptions)
  add_test(NAME fuzz.media COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run.sh ${CMAKE_BINARY_DIR} 10 media)
endif()

# The UI tests: programs with windows driven as a person would (tests/ui/run_ui.py).
file(GLOB ui_programs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/ui/*.velt)
foreach(program IN LISTS ui_programs)
  get_filename_component(name ${program} NAME_WE)
  velt_wine_test(ui.${name} python3 ${CMAKE_SOURCE_DIR}/tests/ui/run_ui.py ${name})
  # One program at a time takes input on the display: another one's windows would take the focus.
  set_tests_properties(ui.${name} PROPERTIES RESOURCE_LOCK display)
endforeach()
# Ten thousand redraws of every appearance control: about five minutes where x86 code is emulated.
set_tests_properties(ui.appearance PROPERTIES TIMEOUT 900)
# These open windows too (the ShowURL test's browser is a console program, whose window may take the focus).
set_tests_properties(lang.window_cycles lang.binding_cycles lang.thread_unhandled_window lang.control_scope lang.edit_field_files
                     lang.drag_leak wine.show_url PROPERTIES RESOURCE_LOCK display)
# A thousand drags through the system's drag loop, each waiting for its timer.
set_tests_properties(lang.drag_leak PROPERTIES TIMEOUT 900)

# Plug-in libraries that start-up refuses, and two copies of a program sharing its plug-in.
velt_wine_test(plugins.refusals python3 ${CMAKE_SOURCE_DIR}/tests/plugin/run_plugins.py)

# The drum-kit editor's kit files through its own module, without a window: the fixtures, then a
# few thousand generated and damaged kits.
foreach(mode fixtures generated)
  velt_wine_test(kx9.kitfiles_${mode} python3 ${CMAKE_SOURCE_DIR}/tests/kx9/run_kitfiles.py ${mode})
endforeach()
set_tests_properties(kx9.kitfiles_generated PROPERTIES TIMEOUT 900)

# The About box through the editor's own Dialog1 and settings, with a stand-in main window: link
# areas with strict borders, closing on a click outside them or a key. It registers a test browser.
velt_wine_test(kx9.about python3 ${CMAKE_SOURCE_DIR}/tests/kx9/run_about.py)
set_tests_properties(kx9.about PROPERTIES RESOURCE_LOCK display TIMEOUT 900)

# The editor's payload as veltc dump lists it: its settings stream and the About box's description.
add_test(NAME kx9.payload COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/kx9/check_payload.py
         $<TARGET_FILE:veltc> ${CMAKE_BINARY_DIR}/KX9.exe)

# The drum-kit editor itself (KX9.exe of the normal build), used as a person uses it in one run.
velt_wine_test(kx9.editor python3 ${CMAKE_SOURCE_DIR}/tests/kx9/run_editor.py)
set_tests_properties(kx9.editor PROPERTIES RESOURCE_LOCK display TIMEOUT 1800)

# The drum-kit editor kept busy: a thousand instrument switches and a thousand zone-list refills
# leave its GDI objects, live objects and heaps where the first ten left them (each press costs a
# fifth of a second or more where x86 code is emulated).
velt_wine_test(kx9.no_growth python3 ${CMAKE_SOURCE_DIR}/tests/kx9/run_no_growth.py)
set_tests_properties(kx9.no_growth PROPERTIES RESOURCE_LOCK display TIMEOUT 1200)
