// The register data of the download writes (codes 501-567), built from the parameter image
// and the formula records at the moment each request is built. Words go high byte first, a
// 32-bit value or real as two registers high half first, name texts two characters per
// register (the second byte of each name word is never sent), a colour as its index in
// ColorWordTable (a word not in the table as 0).
#pragma once

#include "monitor/link/protocol/Requests.h"
#include "monitor/parameters/codec/ParamImage.h"

#include <QByteArray>

namespace vx::monitor::params {

// 2 x shape.count bytes for a download code, empty for any other code or when the request's
// register count is not the one the code carries.
QByteArray downloadWriteData(const RequestShape& shape, const ParamImage& image, const FormulaRecords& formulas);

// The form the recorder link takes (RecorderLink::setWriteDataBuilder): reads the program's
// image and records from the globals.
QByteArray downloadWriteDataFromGlobals(const RequestShape& shape, const Globals& g);

} // namespace vx::monitor::params
