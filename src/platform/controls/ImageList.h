#pragma once

#include <QIcon>
#include <QString>

#include <vector>

namespace controls {

// The classic image list of a list view: images addressed by position from 1,
// each with a tag; position 0 means no image.
class ImageList {
public:
    // Appends an image and returns its position.
    int Add(const QIcon& picture, const QString& tag);
    int Count() const { return static_cast<int>(m_images.size()); }
    // Error 35600 outside 1 .. Count.
    const QIcon& Picture(int index) const;
    const QString& Tag(int index) const;

private:
    struct Image {
        QIcon picture;
        QString tag;
    };
    void check(int index) const;
    std::vector<Image> m_images;
};

} // namespace controls
