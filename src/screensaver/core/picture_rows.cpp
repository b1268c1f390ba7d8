#include "screensaver/core/picture_rows.h"

#include <utility>

namespace screensaver {

int SelectionAfterDelete(int mark, int rowsLeft) {
  if (rowsLeft <= 0) return -1;
  if (mark < 0) return 0;
  return mark < rowsLeft ? mark : rowsLeft - 1;
}

void MoveSelectedUp(std::vector<PictureRow>& rows) {
  // From the top, so that a block of selected rows moves as one.
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (rows[i].selected && !rows[i - 1].selected) std::swap(rows[i], rows[i - 1]);
}

void MoveSelectedDown(std::vector<PictureRow>& rows) {
  for (std::size_t i = rows.size(); i-- > 1;)
    if (rows[i - 1].selected && !rows[i].selected) std::swap(rows[i - 1], rows[i]);
}

}  // namespace screensaver
