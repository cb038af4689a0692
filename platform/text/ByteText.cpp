#include "platform/text/ByteText.h"
