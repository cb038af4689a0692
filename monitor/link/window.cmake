# The main window and its dialogs. The settings files live in a library of their own,
# without widgets, so that they can be tested and reused alone.
add_library(vx_monitor_settings STATIC ${CMAKE_CURRENT_LIST_DIR}/MonitorSettings.cpp)
target_include_directories(vx_monitor_settings PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vx_monitor_settings PUBLIC vx_link vx_text Qt6::Core)

if(TARGET vx_link_engine AND TARGET vx_grid_view AND TARGET vx_controls)
  add_library(vx_link_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SetPortDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SetMCDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/SetPortDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/SetMCDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.h)
  target_link_libraries(vx_link_ui PUBLIC vx_monitor_settings vx_link_engine vx_protocol vx_grid_view vx_serial
    vx_controls Qt6::Widgets Qt6::Gui)
endif()
