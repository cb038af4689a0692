# Tests of the main window, its dialogs and its settings files.
vx_test(NAME monitor_settings_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MonitorSettingsTest.cpp
  LIBS vx_monitor_settings)

if(TARGET vx_link_ui)
  vx_test(NAME main_window_test QT_MAIN TIMEOUT 120
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainWindowTest.cpp
    LIBS vx_link_ui vx_serial_fake Qt6::Test)
  target_compile_definitions(main_window_test PRIVATE VX_BINARY_DIR="${CMAKE_BINARY_DIR}")
endif()

# Random and damaged settings and alarm state files.
if(TARGET vx_link_engine)
  vx_test(NAME monitor_settings_robustness_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsRobustnessTest.cpp
    LIBS vx_monitor_settings vx_link_engine)
endif()
