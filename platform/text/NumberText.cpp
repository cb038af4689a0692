#include "platform/text/NumberText.h"
