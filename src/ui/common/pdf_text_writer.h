// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text printouts written straight into a PDF file: each printed line is one
// run of text in the page's printer font, at the place where the painter
// would draw it, and the font file is embedded whole. A printout this cannot
// write (a font without a fixed pitch or without TrueType outlines, a
// character outside Windows-1252 or missing from the face) is left to the
// painter.

#include "core/common/printout.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimar::ui {

// The numbered objects of a PDF file, and the file they make with the
// cross-reference table that finds each of them by its byte offset.
class PdfObjects
{
public:
    // A number for an object whose body is given later.
    int reserve();
    int add(std::string body);
    void set(int number, std::string body);
    // A stream object: its dictionary entries (without the brackets) and data.
    static std::string stream(std::string_view entries, std::string_view data);
    // The whole file: header, objects, cross-reference table and trailer.
    std::string file(int catalog, int info) const;

private:
    std::vector<std::string> bodies_;
};

// The printout as a PDF document of that title on pages of that layout,
// as the painter would draw it at 1200 dots per inch; nothing when the
// printout needs the painter.
std::optional<QByteArray> textPrintoutPdf(
    const Printout &printout, const QPageLayout &layout, const QString &title);

} // namespace tallimar::ui
