# Tests of the Modbus RTU layer of the recorder link.
vx_test(NAME protocol_frames_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProtocolFramesTest.cpp
  LIBS vx_protocol)
vx_test(NAME protocol_parser_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProtocolParserTest.cpp
  LIBS vx_protocol)
vx_test(NAME protocol_decode_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProtocolDecodeTest.cpp
  LIBS vx_protocol)
vx_test(NAME protocol_fuzz_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProtocolFuzzTest.cpp
  LIBS vx_protocol)
# Over a pty pair with the recorder simulator (needs socat and the Debian pymodbus), using
# the serial layer's test helper that starts the line.
if(TARGET vx_test_serial_line)
  vx_test(NAME protocol_line_test QT_MAIN TIMEOUT 120
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProtocolLineTest.cpp
    LIBS vx_protocol vx_serial vx_test_serial_line)
endif()
