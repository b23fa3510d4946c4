// A row of a configuration window's table of check boxes: the box's name, and the caption the
// row has until a profile or a model gives it another.
#pragma once

namespace zrt::config {

struct CheckBoxRow {
    const char* checkBox;
    const char* caption;
};

} // namespace zrt::config
