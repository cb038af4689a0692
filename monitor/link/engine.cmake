# The polling engine of the recorder link: transmit timer, replies, time-outs and retries,
# the meter scan, the monitoring cycle, recorder selection and alarm tracking.
if(TARGET vx_protocol AND TARGET vx_grid AND TARGET vx_serial)
  add_library(vx_link_engine STATIC RecorderLink.cpp AlarmState.cpp)
  target_link_libraries(vx_link_engine PUBLIC vx_link vx_protocol vx_grid vx_serial Qt6::Core)
endif()
