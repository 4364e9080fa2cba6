#include "controls/PictureFileIcon.h"

#include "controls/PictureFile.h"

#include <QIconEngine>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <map>

namespace {

// Files by their pictures' sizes, smallest first.
using Files = std::map<int, QString>;

class PictureFileIconEngine : public QIconEngine
{
public:
    explicit PictureFileIconEngine(Files files) : files_(std::move(files)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const auto file = fileFor(size);
        if (file == files_.end())
            return {};
        const QPixmap& picture = read(*file);
        if (picture.width() <= size.width() && picture.height() <= size.height())
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const auto file = fileFor(size);
        if (file == files_.end())
            return {};
        return QSize(file->first, file->first).boundedTo(size);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto& [side, path] : files_)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new PictureFileIconEngine(files_); }
    QString key() const override { return QStringLiteral("PictureFileIconEngine"); }
    bool isNull() override { return files_.empty(); }

private:
    // Qt sets a new window's icon twice while making it: what was read is kept
    // until the event loop runs again, and no longer.
    const QPixmap& read(const Files::value_type& file)
    {
        if (justRead_.empty())
            QTimer::singleShot(0, &forgetting_, [this] { justRead_.clear(); });
        auto [entry, added] = justRead_.try_emplace(file.first);
        if (added)
            entry->second = QPixmap::fromImage(readPicture(file.second));
        return entry->second;
    }

    // The smallest picture that fills `size`, else the largest there is.
    Files::const_iterator fileFor(const QSize& size) const
    {
        if (files_.empty())
            return files_.end();
        const auto filling = files_.lower_bound(std::max(size.width(), size.height()));
        return filling != files_.end() ? filling : std::prev(files_.end());
    }

    Files files_;
    std::map<int, QPixmap> justRead_;
    QObject forgetting_;
};

} // namespace

QIcon pictureFileIcon(const QStringList& paths)
{
    Files files;
    for (const QString& path : paths) {
        const QSize size = pictureSize(path);
        if (size.isValid())
            files.try_emplace(std::max(size.width(), size.height()), path);
    }
    return QIcon(new PictureFileIconEngine(std::move(files)));
}
