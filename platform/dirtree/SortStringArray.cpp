#include "platform/dirtree/SortStringArray.h"

#include <algorithm>

void CSortStringArray::Sort()
{
    if (size() < 2)
        return;
    // A stable sort gives exactly the order of repeated neighbour exchanges, in n log n.
    std::stable_sort(begin(), end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}
