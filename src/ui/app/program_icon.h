// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon for its windows: the one of data/desktop, drawn with
// the painter, since the toolkit here reads no SVG files.

#include <QIcon>

namespace tallimar::ui {

QIcon programIcon();

} // namespace tallimar::ui
