// The three converters of a parameter set, all over the editor's grids (ParamSheet):
//   convertUpload   the main window's raw parameter grids -> display texts (after an upload,
//                   when the editor opens, after New)
//   sheetsToImage   display texts -> parameter image and formula records (before a save or a
//                   download)
//   imageToSheets   parameter image and formula records -> display texts (after a file read)
// None of them shows anything or fails; what they do with texts and codes outside the value
// lists is said at each.
#pragma once

#include "monitor/parameters/codec/ParamImage.h"
#include "monitor/parameters/codec/ParamSheet.h"

#include <QString>

namespace vx {
class Grid;
}

namespace vx::monitor::params {

// The main window's raw parameter grids as the recorder link fills them: common column 1
// (69 rows), channel column k (61 rows), formula grids column 1, row = M number / channel.
struct RawParamGrids {
    const vx::Grid& common;
    const vx::Grid& channels;
    const vx::Grid& memFormulas;
    const vx::Grid& channelFormulas;
};

// The selected recorder's row of the main window's status grid: column 3 (model code times
// ten) and column 4 (firmware version text).
struct SelectedRecorder {
    QString modelText;
    QString firmwareText;
};

// Channel count of a model register value (model code x 10): 0 -> 2, 10 -> 6, 20 -> 12,
// 40 -> 4; nullopt for anything else. An empty text counts as 0.
std::optional<int> channelCountOfModelText(const QString& modelText);

// Fills the sheet from the raw grids for the selected recorder: channel count from its
// model (unchanged for an unknown model), version from its firmware text, the upload layout,
// then every common row, the n channel columns and the n formula rows. A firmware without
// formulas (hasFormulas) sends none: its formula rows are emptied, as New empties them,
// whatever the raw formula grids hold. Codes that a list has no word for leave the cell as
// it was. Texts lose their trailing NULs; the SD file prefix shows "VELLUM" only when the
// recorder's prefix is empty or all NULs.
void convertUpload(ParamSheet& sheet, const RawParamGrids& raw, const SelectedRecorder& rec);

// Encodes the sheet into the image and the formula records: the common part, the channel
// blocks 1..gParamChCount and all twelve formula records (rows the formula grids do not have
// give empty formulas). Reserved bytes and channel blocks above the set's count keep their
// bytes. A number outside its field (words -32768..65535, 32-bit values -2^31..2^32-1,
// reals the single range) or a text that is not a word of the row's list keeps the field's
// existing bytes. Characters above U+00FF go through code page 949.
void sheetsToImage(const ParamSheet& sheet, ParamImage& image, FormulaRecords& formulas);
// The same with the version-dependent codes of `version` in place of the sheet's (a file
// stores the set as the version its header gives).
void sheetsToImage(const ParamSheet& sheet, ParamImage& image, FormulaRecords& formulas, double version);

// Decodes the image into the sheet for gParamChCount and gParamVersion as the sheet holds
// them (set them first): layout by version and channel count, every common row but the clock
// rows 25-30, the channel columns and, from version 1.16, the formula rows. A code that a
// list without a catch-all word does not hold (an RJC source outside 0-13 among them) shows
// as its decimal text, so that it is kept when the set is encoded again; so does a real
// that is no number ("NaN", "Inf", "-Inf"): the encoder keeps such a field's bytes.
void imageToSheets(ParamSheet& sheet, const ParamImage& image, const FormulaRecords& formulas);

// The text of a real field: the 7-significant-digit general form when it reads back to the
// same single value, else the shortest general form with more digits that does.
QString realFieldText(float value);

} // namespace vx::monitor::params
