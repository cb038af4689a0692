#include "datafile/DataFile.h"
