# The Modbus RTU layer of the recorder link: frames and CRC, frame log, byte conversion,
# the main window's data grids, requests, the reply parser and reply decoding. No widgets.
add_library(vx_protocol STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ModbusRtu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Comm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainGrids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Requests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReplyParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DecodeReply.cpp)
target_include_directories(vx_protocol PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vx_protocol PUBLIC vx_link vx_grid vx_text Qt6::Core)
