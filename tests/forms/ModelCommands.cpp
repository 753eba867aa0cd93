/*
 * Draws random user commands for the model test and turns them into readable text. A sequence is
 * built one command at a time: a weighted draw picks the kind, then only the fields that kind uses
 * are filled in. The picture counter is passed by reference through the whole sequence, so each
 * picture in it gets a number of its own. All randomness comes from the caller's generator, so the
 * same seed yields the same sequence as long as the weights and the order of the draws stay
 * unchanged.
 */
#include "ModelCommands.h"

#include <Qt>
#include <array>
#include <utility>

namespace {

using Kind = ModelCommand::Kind;

// How often each command is drawn: the grid grows rarely, so sequences stay quick to run.
constexpr std::array<std::pair<Kind, int>, 16> kWeights{{
    {Kind::Paste, 14},
    {Kind::PasteText, 2},
    {Kind::Delete, 8},
    {Kind::Undo, 8},
    {Kind::ClearAll, 4},
    {Kind::Add, 3},
    {Kind::Consolidate, 7},
    {Kind::Tab, 10},
    {Kind::Arrow, 10},
    {Kind::Click, 6},
    {Kind::DropSeveral, 6},
    {Kind::DropOff, 4},
    {Kind::DropOn, 5},
    {Kind::SaveAll, 5},
    {Kind::SaveAllLost, 2},
    {Kind::CrashRestore, 3},
}};

constexpr std::array<int, 4> kArrows{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};

// Picks a number below the sum of the weights and walks the table, subtracting each weight passed.
// The weights add up to 97; a pick of 15 passes Paste (14), leaves 1, and lands on PasteText
// (weight 2). Weights can be changed freely, as the sum is computed here.
Kind DrawKind(QRandomGenerator& random) {
    int total = 0;
    for (const auto& [kind, weight] : kWeights) {
        total += weight;
    }
    int pick = random.bounded(total);
    for (const auto& [kind, weight] : kWeights) {
        if (pick < weight) {
            return kind;
        }
        pick -= weight;
    }
    // Not reached while the weights are positive, because the pick is below their sum; it only
    // gives every path a return value.
    return Kind::Tab;
}

// One picture for a dropped file; now and then a file of a name the program does not take.
int DrawFile(QRandomGenerator& random, int& nextImage) {
    // One file in six gets 0. The counter does not advance for it, so the numbers of real pictures
    // have no gaps.
    return random.bounded(6) == 0 ? 0 : nextImage++;
}

ModelCommand DrawCommand(QRandomGenerator& random, int& nextImage) {
    ModelCommand command;
    command.kind = DrawKind(random);
    // Drawn for each kind, even those that ignore it, so the generator advances the same way
    // before the switch.
    command.yes = random.bounded(2) == 0;
    switch (command.kind) {
        case Kind::Paste:
            command.images = {nextImage++};
            break;
        case Kind::Add:
            // Gives 6, 12 or 18, the amounts the window's three radio buttons offer.
            command.count = 6 * (1 + random.bounded(3));
            break;
        case Kind::Arrow:
            command.count = kArrows[random.bounded(static_cast<int>(kArrows.size()))];
            break;
        case Kind::Click:
            // From 0 to 35; the test takes it modulo the number of Clips, as the board's size is
            // not known while drawing.
            command.count = random.bounded(36);
            break;
        case Kind::DropSeveral:
            // Two to five files, since a drop of one file is a kind of its own.
            for (int n = 2 + random.bounded(4); n > 0; --n) {
                command.images.push_back(DrawFile(random, nextImage));
            }
            break;
        case Kind::DropOff:
        case Kind::DropOn:
            command.images = {DrawFile(random, nextImage)};
            break;
        default:
            break;
    }
    return command;
}

// The images 3 and 0 read as "#3,#txt".
std::string Images(const std::vector<int>& images) {
    std::string text;
    for (const int image : images) {
        text +=
            (text.empty() ? "#" : ",#") + (image == 0 ? std::string("txt") : std::to_string(image));
    }
    return text;
}

std::string ArrowName(int key) {
    switch (key) {
        case Qt::Key_Left:
            return "Left";
        case Qt::Key_Up:
            return "Up";
        case Qt::Key_Right:
            return "Right";
        default:
            return "Down";
    }
}

std::string Describe(const ModelCommand& c) {
    const std::string okOrCancel = c.yes ? "(OK)" : "(Cancel)";
    switch (c.kind) {
        case Kind::Paste:
            return "Paste" + Images(c.images);
        case Kind::PasteText:
            return "PasteText";
        case Kind::Delete:
            return "Delete";
        case Kind::Undo:
            return "Undo";
        case Kind::ClearAll:
            return "ClearAll" + okOrCancel;
        case Kind::Add:
            return "Add" + std::to_string(c.count);
        case Kind::Consolidate:
            return c.yes ? "Consolidate(trim)" : "Consolidate";
        case Kind::Tab:
            return c.yes ? "ShiftTab" : "Tab";
        case Kind::Arrow:
            return ArrowName(c.count);
        case Kind::Click:
            return "Click" + std::to_string(c.count);
        case Kind::DropSeveral:
            return "Drop(" + Images(c.images) + ")";
        case Kind::DropOff:
            return "DropOff(" + Images(c.images) + ")";
        case Kind::DropOn:
            return "DropOn(" + Images(c.images) + ")" + okOrCancel;
        case Kind::SaveAll:
            return c.yes ? "SaveAll" : "SaveAll(Cancel)";
        case Kind::SaveAllLost:
            return "SaveAllIntoVanishedFolder";
        case Kind::CrashRestore:
            return c.yes ? "CrashRestore" : "Crash(NoRestore)";
    }
    return "?";
}

}  // namespace

ModelSequence RandomSequence(QRandomGenerator& random, int steps) {
    ModelSequence sequence;
    // Starts at 1 because 0 stands for a file that is not a picture.
    int nextImage = 1;
    for (int i = 0; i < steps; ++i) {
        sequence.push_back(DrawCommand(random, nextImage));
    }
    return sequence;
}

std::string Describe(const ModelSequence& sequence) {
    std::string text;
    for (const ModelCommand& command : sequence) {
        text += (text.empty() ? "" : " ") + Describe(command);
    }
    return text;
}
