// Runs one operation of the program on a list in a directory, answering its
// questions as a user would (Save at the keep question when asked to), and
// prints what the user was shown: every file error of the message box and
// the closing window. The scripts beside it run it under real faults of the
// machine (a full disk, a file size limit, missing rights) and compare the
// directory with its state before and with a run that met no fault.
//
//   tabrook_run_operation list                       the operations' names
//   tabrook_run_operation prepare OPERATION DIR      the list and its files
//   tabrook_run_operation run OPERATION DIR [save]   the run

#include <cstdio>
#include <string>

#include "every_operation.h"
#include "scratch_list.h"
#include "snapshot_console.h"

namespace tabrook {
namespace {

std::string NameOf(const Operation& op) {
  std::string name = op.name;
  for (char& c : name)
    if (c == ' ') c = '-';
  return name;
}

const Operation* Find(const std::string& name, const std::vector<Operation>& ops) {
  for (const Operation& op : ops)
    if (NameOf(op) == name) return &op;
  return nullptr;
}

// The message of the box, from "Cannot" on.
std::string MessageOf(const std::string& box) {
  const size_t from = box.find("Cannot");
  return from == std::string::npos ? "" : box.substr(from);
}

int Run(const Operation& op, const std::string& dir, bool save) {
  LoadMenuTable();
  UseList(dir);
  StartDir = dir;
  SaveHeaderPortion = false;
  OfferBackup = save;
  SnapshotConsole user;
  user.Type(op.answers);
  if (save && !op.takes_keep && !op.read_only) user.Press(std::string(1, key::kEnter));
  for (int i = 0; i < 6; ++i) user.Press("x");
  op.run(save ? Keep::kSave : Keep::kNotAsked);
  for (size_t i = 0; i < user.snapshots.size(); ++i) {
    const std::string message = MessageOf(user.Message(i));
    if (!message.empty()) std::printf("message: %s\n", message.c_str());
    if (user.Row(i, 5, 36, 43) == "FINISHED") std::printf("shown: FINISHED\n");
    if (user.Row(i, 15, 36, 42) == "ABORTED") std::printf("shown: ABORTED\n");
  }
  return 0;
}

}  // namespace
}  // namespace tabrook

int main(int argc, char** argv) {
  using namespace tabrook;
  const std::vector<Operation> ops = EveryOperation();
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "list" && argc == 2) {
    for (const Operation& op : ops) std::printf("%s\n", NameOf(op).c_str());
    return 0;
  }
  const Operation* op = argc > 3 ? Find(argv[2], ops) : nullptr;
  if (!op || argc > 5 || (command != "prepare" && command != "run")) {
    std::fprintf(stderr, "usage: %s list | prepare OPERATION DIR | run OPERATION DIR [save]\n",
                 argv[0]);
    return 2;
  }
  std::string dir = argv[3];
  if (!dir.ends_with('/')) dir += '/';
  if (command == "prepare") {
    TempDir::Write(dir + "names.txt", op->list);
    for (const auto& [name, bytes] : op->others) TempDir::Write(dir + name, bytes);
    return 0;
  }
  return Run(*op, dir, argc == 5 && std::string(argv[4]) == "save");
}
