#pragma once
// Code 128 barcodes of barcode cells (code set B: the printable ASCII
// characters), drawn into a cell with the text below them.

#include <optional>
#include <vector>

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace reports {

// The widths of the bars and spaces in modules, bar first, from the start
// symbol to the stop symbol; nullopt when the text is empty or holds a
// character outside code set B.
std::optional<std::vector<int>> Code128Widths(const QString& text);

// The bars of the text over the cell, its text below; a text that cannot be
// encoded is written as it is. False when nothing was drawn as bars.
bool PaintBarcodeCell(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color);

}  // namespace reports
