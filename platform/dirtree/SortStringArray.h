// A list of texts that sorts without regard to case; the directory tree orders folders and
// files with it.
#pragma once

#include <QStringList>

class CSortStringArray : public QStringList {
public:
    using QStringList::QStringList;
    CSortStringArray() = default;
    explicit CSortStringArray(const QStringList& other) : QStringList(other) {}

    // Ascending, case ignored; texts that compare equal keep their order.
    void Sort();
};
