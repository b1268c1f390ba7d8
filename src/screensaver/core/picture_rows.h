// The picture list of the screensaver page as rows, and the moves its toolbar makes on them.
#pragma once
#include <string>
#include <vector>

namespace screensaver {

struct PictureRow {
  std::string caption;
  std::string fileName;
  std::string path;
  bool selected = false;
};

// After deleting: the row at the old selection mark, or the last row when the mark is past
// the end; -1 when no row is left.
int SelectionAfterDelete(int mark, int rowsLeft);

// Every selected row moves one place up (down); rows keep their order among themselves, and a
// selected row at the edge stays where it is, with the selected rows next to it.
void MoveSelectedUp(std::vector<PictureRow>& rows);
void MoveSelectedDown(std::vector<PictureRow>& rows);

}  // namespace screensaver
