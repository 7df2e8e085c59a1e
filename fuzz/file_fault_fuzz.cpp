// The file operations with one system call failing: the input picks the call (open, read, write,
// fsync, rename, lock, truncate, seek, unlink, close, stat), which of its calls fails, the error
// number and the operation (a puzzle load, a save to a new file, a save over an earlier saved game,
// a saved-game load); the rest of the input is the plain puzzle text. Whatever fails, the operation
// reports the error of that call or none, leaves no file open and no temporary file behind, a save
// leaves its target either as it was or exactly as a save without a fault writes it, and a load
// that reports no error gives the Board of a load without a fault.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_text_model.h"
#include "model/board_view.h"
#include "model/errors.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "model/work_file.h"
#include "tests/support/error_of.h"
#include "tests/support/file_faults.h"

using namespace nonogram;
using nonogram::fuzz::Check;
using nonogram::fuzz::Fail;
using nonogram::testing::ErrorOf;

namespace {

namespace fs = std::filesystem;

constexpr int kErrors[] = {EIO,   ENOSPC, EACCES, EPERM,  EINTR,  ENXIO, EMFILE, ENOENT,
                           EROFS, EDQUOT, EBADF,  EINVAL, EAGAIN, EXDEV, EBUSY,  ENAMETOOLONG};

enum class Operation { LoadPuzzle, SaveNew, SaveOver, LoadSavedGame, kCount };

const std::string kPuzzle = "p.jkr";
const std::string kReference = "reference.sav";
const std::string kNew = "new.sav";
const std::string kEarlier = "earlier.sav";
const std::string kEarlierBytes = "an earlier saved game";

// The text of the error that a failing call with this number raises.
std::string ErrorTextFor(int error) {
    return ErrorOf([&] { ThrowSystemError(error); });
}

void Remove(const std::string& name) {
    std::error_code ignored;
    fs::remove(name, ignored);
}

int TemporaryFiles() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp")) ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::InPrivateDirectory here;
    // The first four bytes choose the fault, missing ones read as 0: every input does some work,
    // so that a run from an empty corpus finds its way from the first one.
    std::uint8_t choice[4] = {};
    const std::size_t chosen = std::min<std::size_t>(size, std::size(choice));
    std::copy(data, data + chosen, choice);
    const auto call = static_cast<FileCall>(choice[0] % static_cast<unsigned>(FileCall::kCount));
    const int nth = 1 + choice[1] % 24;
    const int error = kErrors[choice[2] % std::size(kErrors)];
    const auto operation =
        static_cast<Operation>(choice[3] % static_cast<unsigned>(Operation::kCount));
    const std::string_view plain(reinterpret_cast<const char*>(data + chosen), size - chosen);

    ClearFaults();
    Remove(WorkFile);
    Remove(kNew);
    fuzz::WriteFile(kPuzzle, fuzz::Scramble(plain));
    fuzz::WriteFile(kEarlier, kEarlierBytes);

    // The operations without a fault, once per puzzle text: the puzzle must load and save.
    struct Reference {
        bool usable = false;
        Board fresh, loaded, reread;
        std::string saved;
    };
    static std::unordered_map<std::string, Reference> references;
    if (references.size() > 1024) references.clear();
    auto [slot, added] = references.try_emplace(std::string(plain));
    Reference& reference = slot->second;
    BoardView view;
    if (added) {
        if (!ErrorOf([&] { LoadPuzzle(kPuzzle, reference.fresh, view); }).empty()) return 0;
        reference.loaded = reference.fresh;
        reference.loaded.SourceKind = skPuzzle;
        for (int column = 1; column <= reference.loaded.GridWidth; column += 2) {
            reference.loaded.Cells[CellIndex(column, 1)] = csFilled;
        }
        if (!ErrorOf([&] { SaveGame(reference.loaded, kPuzzle, kReference); }).empty()) return 0;
        reference.saved = fuzz::ReadFile(kReference);
        LoadSavedGame(kReference, reference.reread, view);
        reference.usable = true;
    }
    if (!reference.usable) return 0;
    fuzz::WriteFile(kReference, reference.saved);
    const Board& fresh = reference.fresh;
    const Board& loaded = reference.loaded;
    const Board& reread = reference.reread;
    const std::string& saved = reference.saved;

    const fuzz::OpenDescriptors open;
    Board board = loaded;
    std::string target;
    if (operation == Operation::SaveNew) target = kNew;
    if (operation == Operation::SaveOver) target = kEarlier;

    InjectFault(call, nth, error);
    const std::string failure = ErrorOf([&] {
        switch (operation) {
            case Operation::LoadPuzzle:
                LoadPuzzle(kPuzzle, board, view);
                break;
            case Operation::LoadSavedGame:
                LoadSavedGame(kReference, board, view);
                break;
            default:
                SaveGame(board, kPuzzle, target);
                break;
        }
    });
    ClearFaults();

    const std::string left = fuzz::OpenDescriptors().OpenedSince(open);
    if (!left.empty()) Fail("an operation with a failing call left a file open: " + left);
    Check(TemporaryFiles() == 0, "an operation with a failing call left a temporary file");
    if (!failure.empty() && failure != ErrorTextFor(error)) {
        Fail("a failing call with error " + std::to_string(error) + " was reported as '" + failure +
             "'");
    }
    if (!target.empty()) {
        const bool existed = target == kEarlier;
        const bool present = fs::exists(target);
        const std::string now = present ? fuzz::ReadFile(target) : "";
        if (failure.empty()) {
            Check(now == saved, "a save reported as done did not write the whole game");
        } else {
            Check((present == existed && (!existed || now == kEarlierBytes)) ||
                      (present && now == saved),
                  "a failed save left its target neither as it was nor complete");
        }
    } else if (failure.empty()) {
        const Board& expected = operation == Operation::LoadPuzzle ? fresh : reread;
        Board compare = board;
        compare.SourceKind = expected.SourceKind;
        std::string difference = fuzz::BoardDifference(compare, expected);
        if (!difference.empty()) Fail("a load reported as done gave another Board: " + difference);
        // A work file that cannot be erased stays; so does one whose name a stat said was gone
        // (ENOENT: another program took it away), which the load then leaves alone.
        const bool mayStay =
            call == FileCall::Unlink || (call == FileCall::Stat && error == ENOENT);
        Check(!fs::exists(WorkFile) || mayStay, "a load reported as done left the work file");
    }
    return 0;
}
