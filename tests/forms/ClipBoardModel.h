#pragma once

#include <QString>
#include <Qt>
#include <vector>

// What the Clip board should hold after each command, written from the rules alone: an image
// is a number (0 for an empty Clip), so the model never touches a pixel or a window.
struct ClipBoardModel {
    std::vector<int> images = std::vector<int>(18, 0);
    std::vector<int> flags = std::vector<int>(18, 0);
    int selected = 1;
    int undoClip = 1;
    int undoImage = 0;
    // The undo slot keeps the Clip's unsaved flag with its image.
    int undoFlag = 0;

    int Count() const { return static_cast<int>(images.size()); }
    bool AnyOccupied() const;
    int FirstEmpty() const;

    void Paste(int image);
    void Delete();
    void Undo();
    void ClearAll();
    void Add(int count);
    void Consolidate(bool trim);
    void Tab(bool backwards);
    void Arrow(Qt::Key key);

    // Drops; an image of 0 is a file whose name is not taken. Each returns the texts of the
    // boxes the user is shown, questions included.
    std::vector<QString> DropSeveral(const std::vector<int>& files);
    std::vector<QString> DropOff(int file);
    // On the selected Clip; `replace` answers the question asked when the Clip is occupied.
    std::vector<QString> DropOn(int file, bool replace);
    // The Clips Save All writes, whose flags it clears.
    std::vector<int> SaveAll();
    // Save As writes the selected Clip, when it holds an image, and clears its flag.
    bool SaveSelected();

  private:
    void Remember(int clip);
    void Trim(int occupied);
};
