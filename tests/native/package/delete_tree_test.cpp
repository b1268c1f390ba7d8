// The uninstaller's tree walk over a file system in memory: links go as links, wherever they
// stand, and a file that cannot be made writable keeps its folder.
#include "package/core/delete_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Keeps the whole file system in one flat map: a folder's children are found by cutting paths at
// the last backslash, not through child lists. A link is a node of its own, and whatever lies
// below it is looked up at its target, so a walk that goes through a link harms the target's nodes
// and the tests see it.
class MemoryTree : public package::TreeOps {
 public:
  struct Node {
    bool folder = false;
    bool link = false;
    bool locked = false;  // cannot be made writable
    std::string target;   // of a link
  };
  std::map<std::string, Node> nodes;  // full path -> node; a link's contents live at its target
  // Real paths of the folders List was asked for, noted after links are followed; listing through
  // a link leaves the target's path here.
  std::set<std::string> listed;

  // The entry carries the path as it was passed in, whereas List returns bare names. A link
  // reports itself, since only the exact path is looked up.
  bool Inspect(const std::string& path, package::TreeEntry& entry) override {
    auto it = nodes.find(Strip(path));
    if (it == nodes.end()) return false;
    entry = {path, it->second.folder, it->second.link};
    return true;
  }
  std::vector<package::TreeEntry> List(const std::string& folder) override {
    const std::string real = Resolve(Strip(folder));
    listed.insert(real);
    std::vector<package::TreeEntry> out;
    for (const auto& [path, node] : nodes)
      if (Parent(path) == real) out.push_back({path.substr(real.size() + 1), node.folder, node.link});
    return out;
  }
  bool PrepareForDeletion(const std::string& file) override { return !nodes[Resolve(file)].locked; }
  // A node at the exact path goes first, so a link is erased and not what it points to. Otherwise
  // the path is followed: with a link at C:\P\Angepasst, deleting C:\P\Angepasst\wichtig.txt
  // erases C:\Ziel\wichtig.txt.
  void DeleteFile(const std::string& file) override { nodes.erase(nodes.count(file) ? file : Resolve(file)); }
  // A link goes without a look at its contents; a real folder goes only once no node names it as
  // parent.
  void RemoveFolder(const std::string& folder) override {
    const std::string path = Strip(folder);
    if (nodes.count(path) && nodes[path].link) {
      nodes.erase(path);
      return;
    }
    for (const auto& [p, node] : nodes)
      if (Parent(p) == path) return;  // not empty
    nodes.erase(path);
  }

 private:
  static std::string Strip(std::string p) {
    if (!p.empty() && p.back() == '\\') p.pop_back();
    return p;
  }
  static std::string Parent(const std::string& p) {
    const std::size_t slash = p.rfind('\\');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
  }
  // A path through links, as the system would follow it.
  std::string Resolve(const std::string& p) const {
    std::string prefix;
    std::size_t at = 0;
    while (at != std::string::npos) {
      const std::size_t next = p.find('\\', at + 1);
      prefix = p.substr(0, next);
      auto it = nodes.find(prefix);
      // The first link on the way is replaced by its target and the result resolved again, as the
      // target may lead through further links.
      if (it != nodes.end() && it->second.link) return Resolve(it->second.target + p.substr(prefix.size()));
      at = next;
    }
    return p;
  }
};

MemoryTree Sample() {
  MemoryTree t;
  t.nodes["C:\\Ziel"] = {true};
  t.nodes["C:\\Ziel\\wichtig.txt"] = {};
  t.nodes["C:\\P"] = {true};
  t.nodes["C:\\P\\Temp"] = {true};
  t.nodes["C:\\P\\Temp\\a.txt"] = {};
  return t;
}

TEST(DeleteTreeWalk, LinksGoAsLinksAndTheirTargetsStay) {
  const struct {
    const char* why;
    const char* link;    // where a link to C:\Ziel stands
    const char* delete_;  // what is deleted
  } rows[] = {
      {"the entry itself is a link", "C:\\P\\Angepasst", "C:\\P\\Angepasst"},
      {"a link inside the tree", "C:\\P\\Temp\\verweis", "C:\\P\\Temp"},
      {"a link two levels down", "C:\\P\\Temp\\sub\\verweis", "C:\\P"},
  };
  for (const auto& r : rows) {
    MemoryTree t = Sample();
    const std::string link = r.link;
    // Only the third row needs the folder between, which Sample does not have.
    if (link.rfind("C:\\P\\Temp\\sub", 0) == 0) t.nodes["C:\\P\\Temp\\sub"] = {true};
    t.nodes[link] = {true, true, false, "C:\\Ziel"};
    package::DeleteTree(r.delete_, t);
    EXPECT_EQ(t.nodes.count(link), 0u) << r.why;
    EXPECT_EQ(t.nodes.count("C:\\Ziel\\wichtig.txt"), 1u) << r.why;
    EXPECT_EQ(t.listed.count("C:\\Ziel"), 0u) << r.why;
    EXPECT_EQ(t.nodes.count(r.delete_), 0u) << r.why;
  }
}

TEST(DeleteTreeWalk, AFileThatStaysKeepsItsFolder) {
  MemoryTree t = Sample();
  t.nodes["C:\\P\\Temp\\a.txt"].locked = true;
  // List names Temp before x.txt, so the missing x.txt shows that the walk goes on after the
  // locked file.
  t.nodes["C:\\P\\x.txt"] = {};
  package::DeleteTree("C:\\P", t);
  EXPECT_EQ(t.nodes.count("C:\\P\\Temp\\a.txt"), 1u);
  EXPECT_EQ(t.nodes.count("C:\\P\\Temp"), 1u);
  EXPECT_EQ(t.nodes.count("C:\\P"), 1u);
  EXPECT_EQ(t.nodes.count("C:\\P\\x.txt"), 0u);
}

}  // namespace
