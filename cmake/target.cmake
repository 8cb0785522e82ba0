# Target build: 32-bit Windows, mingw-w64 i686 (posix threads), statically linked.
# Runtime code keeps frame pointers (the exception unwinder walks them) and assumes only 4-byte
# stack alignment on entry, which is all compiled code guarantees.
add_compile_options(-O2 -g -Wall -Wextra -fno-omit-frame-pointer -mincoming-stack-boundary=2)
add_link_options(-static -static-libgcc -static-libstdc++)

add_library(velt_runtime STATIC
  ${VELT_PORTABLE_SOURCES}
  loader/loaderX86.cpp
  loader/relocentry.cpp
  loader/deferred.cpp
  loader/plugin_loading.cpp
  loader/diagnostics.cpp
  loader/tasks.cpp
  loader/mainloop.cpp
  loader/usage_report.cpp
  loader/runtime_main.cpp
  objects/globals/mathfuncs.cpp
  objects/casts.cpp
  objects/exceptions/exceptions.cpp
  objects/classes/application_quit.cpp
  objects/exceptions/unwind.cpp
  objects/classes/variant_routines.cpp
  platform/memory_access_win32.cpp
  platform/msgbox.cpp
  platform/common_dialogs_win32.cpp
  platform/shell_routines_win32.cpp
  platform/sound_devices_win32.cpp
  platform/system_library_win32.cpp
  platform/lock_win32.cpp
  platform/fatal_message_win32.cpp
  platform/locale_win32.cpp
  platform/date_text_win32.cpp
  platform/charset_win32.cpp
  platform/system_win32.cpp
  platform/threads_win32.cpp
  platform/code_pages_win32.cpp
  objects/globals/message_box.cpp
  ui/pane.cpp
  ui/window.cpp
  ui/graphics.cpp
  ui/runtime_graphics.cpp
  ui/runtime_view.cpp
  ui/menus.cpp
  ui/pictures.cpp
  ui/plugin_pictures.cpp
  ui/drop_target.cpp
  ui/runtime_drops.cpp
  platform/host_file_win32.cpp
  platform/file_system_win32.cpp
  platform/clipboard_win32.cpp
  files/dragdrop/drag_source_win32.cpp
  files/dialogs/dialogs_win32.cpp
  files/dragdrop/drop_data_win32.cpp
  ui/rgb_surface.cpp
  ui/select_color.cpp
  ui/win32_control.cpp
  controls/runtime_control.cpp
  controls/control_classes.cpp
  controls/binding/notifiers.cpp
  controls/binding/binders.cpp
  controls/timer.cpp
  controls/push_button.cpp
  controls/check_box.cpp
  controls/radio_button.cpp
  controls/panes/push_button_pane.cpp
  controls/panes/check_box_pane.cpp
  controls/panes/radio_button_pane.cpp
  controls/edit_field.cpp
  controls/edit_field_files.cpp
  controls/panes/edit_control_pane.cpp
  controls/panes/bevel_button.cpp
  media/engine/engine_module.cpp
  media/engine/lifecycle.cpp
  media/engine/memory.cpp
  media/engine/files.cpp
  media/engine/ports.cpp
  media/engine/sound_output.cpp
  media/engine/movie.cpp
  media/engine/controller.cpp
  media/engine/wic.cpp
  media/engine/images.cpp
  media/engine/export_dialog.cpp
  media/quicktime.cpp
  media/media_classes.cpp
  media/movie_object.cpp
  media/sound_object.cpp
  media/midi_output.cpp
  media/note_channels.cpp
  media/movie_list.cpp
  media/movie_player.cpp
  media/movie_player_action.cpp
  media/note_player.cpp
  media/picture_import.cpp
  media/folder_item_media.cpp
  loader/movie_resources.cpp
  # Static texts, scroll bars, sliders, group boxes, progress bars, canvases, shapes, menus
  controls/static_text.cpp
  controls/scroll_bar.cpp
  controls/group_box.cpp
  controls/progress_bar.cpp
  controls/panes/static_text_pane.cpp
  controls/panes/scroller_pane.cpp
  controls/panes/group_box_pane.cpp
  controls/tab_panel.cpp
  controls/panes/tab_panel_pane.cpp
  controls/panes/progress_bar_pane.cpp
  controls/canvas.cpp
  controls/panes/canvas_pane.cpp
  controls/shapes.cpp
  controls/panes/shape_panes.cpp
  controls/popup_menu.cpp
  controls/panes/popup_menu_pane.cpp
  controls/contextual_menu.cpp
  controls/list_box.cpp
  controls/binding/list_box_parts.cpp
  controls/panes/nu_listbox.cpp
  controls/custom_control.cpp
)
target_include_directories(velt_runtime PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velt_runtime PUBLIC comctl32 ole32 gdi32 windowscodecs uuid)

add_executable(velt WIN32 loader/winmain.cpp loader/velt.rc)
# The main thread's stack: 16 MB, so that recursion a few hundred thousand levels deep works.
target_link_options(velt PRIVATE -Wl,--stack,16777216)
set_source_files_properties(loader/velt.rc PROPERTIES OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/loader/pickle.bin)
target_link_libraries(velt velt_runtime)

# What ships carries no debugging sections: the loader would map all their megabytes at every
# start. They stay beside it (NAME.debug, which debuggers find through the link left in NAME).
# velt_split_debug(TARGET [STRIP_ALL]): STRIP_ALL takes the symbol table out as well.
function(velt_split_debug target)
  set(strip --strip-debug)
  if(ARGV1 STREQUAL "STRIP_ALL")
    set(strip --strip-all)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} ${strip} --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
velt_split_debug(velt)

add_executable(alloc_bench bench/alloc_bench.cpp)

# A second program on the clipboard, for the clipboard test.
add_executable(clipboard_tool tests/files/clipboard_tool.c)
# A second program that drops files on a window, as a file manager does, for the drop test.
add_executable(drop_tool tests/files/drop_tool.cpp)
target_link_libraries(drop_tool ole32 shell32 uuid)
target_link_libraries(alloc_bench velt_runtime)
add_executable(window_bench bench/window_bench.cpp)
target_link_libraries(window_bench velt_runtime)
add_executable(media_bench bench/media_bench.cpp)
target_link_libraries(media_bench velt_runtime winmm)

# Plug-in libraries: loaded by name, so no "lib" prefix; the test library and two that start-up
# must refuse.
function(velt_plugin_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
velt_plugin_library(velt_testplugin tests/plugin/test_plugin.cpp)
velt_plugin_library(velt_badrecord tests/plugin/refused_plugins.cpp)
velt_plugin_library(velt_noentry tests/plugin/refused_plugins.cpp)
target_compile_definitions(velt_noentry PRIVATE VELT_NO_ENTRY)
# The appearance library the drum-kit editor carries.
velt_plugin_library(veltbap1 plugins/appearance/appearance.cpp plugins/appearance/services.cpp
                    plugins/appearance/bevel_button.cpp plugins/appearance/bevel_button_rows.cpp
                    plugins/appearance/chasing_arrows.cpp plugins/appearance/little_arrows.cpp
                    plugins/appearance/placard.cpp plugins/appearance/separator.cpp plugins/appearance/popup_arrow.cpp
                    plugins/appearance/disclosure_triangle.cpp plugins/appearance/image_well.cpp)
target_link_libraries(veltbap1 gdi32)
velt_split_debug(veltbap1 STRIP_ALL)  # written out and compared at every start: no symbol table

# Tests that run under Wine; GoogleTest built from the Debian source package.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${GTEST_SOURCE} gtest EXCLUDE_FROM_ALL)
add_executable(velt_target_tests
  tests/target/routine_table_test.cpp
  tests/target/loader_test.cpp
  tests/target/objects_test.cpp
  tests/host/objects_test.cpp
  tests/host/class_table_test.cpp
  tests/target/tasks_test.cpp
  tests/target/diagnostics_test.cpp
  tests/target/unwind_test.cpp
  compiler/codegen/x86.cpp
  tests/host/unwind_tables_test.cpp
  tests/host/runtime_cleanup_test.cpp
  tests/host/numbers_test.cpp
  tests/host/accessors_test.cpp
  tests/host/variant_test.cpp
  tests/target/variant_test.cpp
  tests/host/dates_test.cpp
  tests/target/dates_test.cpp
  tests/target/string_functions_test.cpp
  tests/host/array_test.cpp
  tests/host/runtime_array_test.cpp
  tests/host/fast_bool_array_test.cpp
  tests/host/string_map_test.cpp
  tests/host/collection_test.cpp
  tests/target/array_routines_test.cpp
  tests/host/paths_test.cpp
  tests/host/file_types_test.cpp
  tests/host/streams_test.cpp
  tests/target/drop_data_test.cpp
  tests/target/media_engine_test.cpp
  tests/target/media_images_test.cpp
  tests/target/note_channels_test.cpp
  tests/target/movie_list_test.cpp
  tests/target/sound_capture_test.cpp
  tests/target/movie_capture_test.cpp
  tests/target/picture_import_test.cpp
  tests/target/fonts_test.cpp
)
target_link_libraries(velt_target_tests velt_runtime gtest_main)

# The UI tests' inspector: prints the window tree of running programs (tests/ui/).
add_executable(velt_inspector tests/ui/inspector.cpp)
