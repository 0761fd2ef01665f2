#pragma once
// The main window's picture list ImageList1 as the property windows and
// the in-place editor reach it: a picture by its key, drawn at the size of
// the picture box that shows it. "empty" is the blank picture, and any key
// the list does not hold shows as "empty".

#include <QImage>
#include <QStringList>

namespace vx::properties {

// The keys the list holds, "empty" first.
const QStringList& imageListKeys();
bool imageListHas(const QString& key);

// The picture of key drawn into size (transparent where it draws nothing).
QImage ImageList1(const QString& key, QSize size);

}  // namespace vx::properties
