# Tests of the polling engine: scripted recorders on the fake port, alarm tracking, and
# the whole link against the recorder simulator on a pseudo-terminal pair.
if(TARGET vx_link_engine)
  vx_test(NAME vx_link_engine_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecorderLinkTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AlarmStateTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/LinkTestRig.h
    LIBS vx_link_engine vx_serial_fake Qt6::Test
    QT_MAIN TIMEOUT 600)
endif()

if(TARGET vx_link_engine AND TARGET vx_test_serial_line AND EXISTS ${CMAKE_SOURCE_DIR}/tools/recorder-sim/start-line)
  vx_test(NAME vx_link_engine_sim_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecorderLinkSimTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LinkTestRig.h
    LIBS vx_link_engine vx_serial vx_serial_fake vx_test_serial_line Qt6::Test
    QT_MAIN TIMEOUT 300)
endif()

# A seeded random soak of the engine on a hostile line (the window's meter-list handling
# comes from the settings library).
if(TARGET vx_link_engine AND TARGET vx_monitor_settings)
  vx_test(NAME vx_link_engine_soak_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecorderLinkSoakTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LinkTestRig.h
    LIBS vx_link_engine vx_monitor_settings vx_serial_fake Qt6::Test
    QT_MAIN TIMEOUT 300)
endif()
