#include "controls/PictureFileIcon.h"

#include "controls/PictureFile.h"

#include <QIconEngine>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <map>
#include <optional>

namespace {

// Files by their pictures' sizes, smallest first.
using Files = std::map<int, QString>;

class PictureFileIconEngine : public QIconEngine
{
public:
    explicit PictureFileIconEngine(QStringList paths) : paths_(std::move(paths)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const Files::value_type* file = fileFor(size);
        if (!file)
            return {};
        const QPixmap& picture = read(*file);
        if (picture.width() <= size.width() && picture.height() <= size.height())
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const Files::value_type* file = fileFor(size);
        if (!file)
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
        for (const auto& [side, path] : files())
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override
    {
        auto* copy = new PictureFileIconEngine(paths_);
        copy->files_ = files_;
        return copy;
    }

    QString key() const override { return QStringLiteral("PictureFileIconEngine"); }
    bool isNull() override { return files().empty(); }

private:
    // The pictures' sizes are learnt by reading them all the first time any is
    // wanted: a window being made wants them all at once.
    const Files& files()
    {
        if (!files_) {
            files_.emplace();
            for (const QString& path : paths_) {
                QPixmap picture = QPixmap::fromImage(readPicture(path));
                const int side = std::max(picture.width(), picture.height());
                if (!picture.isNull() && files_->try_emplace(side, path).second)
                    keep(side, std::move(picture));
            }
        }
        return *files_;
    }

    // The smallest picture that fills `size`, else the largest there is.
    const Files::value_type* fileFor(const QSize& size)
    {
        const Files& known = files();
        if (known.empty())
            return nullptr;
        const auto filling = known.lower_bound(std::max(size.width(), size.height()));
        return &*(filling != known.end() ? filling : std::prev(known.end()));
    }

    const QPixmap& read(const Files::value_type& file)
    {
        const auto kept = justRead_.find(file.first);
        if (kept != justRead_.end())
            return kept->second;
        return keep(file.first, QPixmap::fromImage(readPicture(file.second)));
    }

    // Qt sets a new window's icon twice while making it: what was read is kept
    // until the event loop runs again, and no longer.
    const QPixmap& keep(int side, QPixmap picture)
    {
        if (justRead_.empty())
            QTimer::singleShot(0, &forgetting_, [this] { justRead_.clear(); });
        return justRead_.insert_or_assign(side, std::move(picture)).first->second;
    }

    QStringList paths_;
    std::optional<Files> files_;
    std::map<int, QPixmap> justRead_;
    QObject forgetting_;
};

} // namespace

QIcon pictureFileIcon(const QStringList& paths)
{
    return QIcon(new PictureFileIconEngine(paths));
}
