#include "window/form/picture_list.h"

#include "window/form/file_name_text.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QWindow>

#include <limits>

namespace lantavue {

int PictureListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const Entry& e = entries_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return shownNamePrefix(e.text);
  if (role == Qt::CheckStateRole)
    return e.checked ? Qt::Checked : Qt::Unchecked;
  return {};
}

bool PictureListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole)
    return false;
  setChecked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags PictureListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                         : Qt::NoItemFlags;
}

void PictureListModel::setEntries(std::vector<Entry> entries) {
  beginResetModel();
  entries_ = std::move(entries);
  endResetModel();
}

void PictureListModel::setText(int row, const QString& text) {
  entries_.at(static_cast<std::size_t>(row)).text = text;
  emit dataChanged(index(row), index(row), {Qt::DisplayRole});
}

void PictureListModel::setChecked(int row, bool checked) {
  entries_.at(static_cast<std::size_t>(row)).checked = checked;
  emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
}

void PictureListModel::setAllChecked(bool checked) {
  for (Entry& e : entries_)
    e.checked = checked;
  if (!entries_.empty())
    emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

namespace {

constexpr int kItemHeight = 14;

// Paints rows marked bad as a plain red bar, check box and text alike, and shows a name that
// the row cuts short whole in a tooltip.
class RedRowDelegate : public QStyledItemDelegate {
public:
  explicit RedRowDelegate(PictureList* list) : QStyledItemDelegate(list), list_(list) {}

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.isValid())
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    // The style's own margin inside the text's room, as it lays the text out.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    if (item.fontMetrics.horizontalAdvance(item.text) <= room.width() - 2 * margin) {
      QToolTip::hideText();
      return true;
    }
    QToolTip::showText(event->globalPos(), item.text, view, option.rect);
    return true;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (list_->isMarkedBad(index.row())) {
      painter->fillRect(option.rect, QColor(255, 0, 0));
      return;
    }
    QStyledItemDelegate::paint(painter, option, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
  }

private:
  PictureList* list_;
};

} // namespace

PictureList::PictureList(QWidget* parent) : QListView(parent), model_(this) {
  setModel(&model_);
  setItemDelegate(new RedRowDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFrameShape(QFrame::NoFrame);
  // A row marked bad is red until the list draws it again: when its check mark or text
  // changes, the selection moves onto it or off it, or the list scrolls, resizes or is
  // uncovered.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            forgetBadRow(current.row());
            forgetBadRow(previous.row());
          });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            for (const QItemSelection& rows : {selected, deselected})
              for (const QModelIndex& index : rows.indexes())
                forgetBadRow(index.row());
          });
  connect(&model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& first, const QModelIndex& last) {
            forgetBadRows(first.row(), last.row());
          });
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { forgetBadRows(); });
}

QString PictureList::text(int row) const {
  return model_.entries().at(static_cast<std::size_t>(row)).text;
}

bool PictureList::isChecked(int row) const {
  return row >= 0 && row < count() && model_.entries()[static_cast<std::size_t>(row)].checked;
}

int PictureList::itemIndex() const {
  const QModelIndex current = currentIndex();
  return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void PictureList::setItemIndex(int row) {
  if (row < 0 || row >= count()) {
    selectionModel()->clearCurrentIndex();
    selectionModel()->clearSelection();
    return;
  }
  const QModelIndex index = model_.index(row);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

void PictureList::markBad(int row) {
  if (row < 0 || row >= count())
    return;
  badRows_.insert(row);
  viewport()->update(visualRect(model_.index(row)));
}

void PictureList::forgetBadRows(int first, int last) {
  if (badRows_.isEmpty())
    return;
  if (first <= 0 && last == std::numeric_limits<int>::max()) {
    badRows_.clear();
  } else {
    for (auto it = badRows_.begin(); it != badRows_.end();)
      it = *it >= first && *it <= last ? badRows_.erase(it) : std::next(it);
  }
  viewport()->update();
}

void PictureList::forgetBadRow(int row) {
  if (badRows_.remove(row))
    viewport()->update(visualRect(model_.index(row)));
}

void PictureList::resizeEvent(QResizeEvent* event) {
  forgetBadRows();
  QListView::resizeEvent(event);
}

bool PictureList::eventFilter(QObject* watched, QEvent* event) {
  // The window uncovered: everything in it is drawn again.
  if (event->type() == QEvent::Expose)
    forgetBadRows();
  return QListView::eventFilter(watched, event);
}

void PictureList::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  if (QWindow* shownIn = window()->windowHandle(); shownIn && shownIn != watchedWindow_) {
    if (watchedWindow_)
      watchedWindow_->removeEventFilter(this);
    watchedWindow_ = shownIn;
    watchedWindow_->installEventFilter(this);
  }
}

void PictureList::mousePressEvent(QMouseEvent* event) {
  // Only the left button moves the selection. A right click leaves it where it is; its
  // release shows the selected entry again and opens the list's menu.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  QListView::mousePressEvent(event);
  // A press on a check box is taken by the box alone; the row is selected all the
  // same, so that the release shows the entry whose mark was clicked.
  const QModelIndex pressed = indexAt(event->position().toPoint());
  if (pressed.isValid() && pressed.row() != itemIndex())
    setItemIndex(pressed.row());
}

void PictureList::mouseReleaseEvent(QMouseEvent* event) {
  // The view saw no press of another button, so only the left one's release is its business.
  if (event->button() == Qt::LeftButton)
    QListView::mouseReleaseEvent(event);
  else
    event->accept();
  emit mouseReleased();
  if (event->button() == Qt::RightButton)
    emit contextMenuWanted(event->globalPosition().toPoint());
}

QItemSelectionModel::SelectionFlags PictureList::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
  // The selection is the shown entry: neither Ctrl with a click or Space nor a click below
  // the last row clears it.
  const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
  return !index.isValid() || command.testFlag(QItemSelectionModel::Deselect)
             ? QItemSelectionModel::NoUpdate
             : command;
}

void PictureList::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 asks for the menu as the Menu key does; the platform turns the Menu key itself
  // into a context-menu event.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    event->accept();
    requestMenuAtSelection();
    return;
  }
  QListView::keyPressEvent(event);
}

void PictureList::keyReleaseEvent(QKeyEvent* event) {
  QListView::keyReleaseEvent(event);
  // Holding a key repeats presses; only the final release counts.
  if (!event->isAutoRepeat())
    emit keyReleased(event->key());
}

void PictureList::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // A right button's menu opens at its release.
  if (event->reason() == QContextMenuEvent::Keyboard)
    requestMenuAtSelection();
}

void PictureList::requestMenuAtSelection() {
  const int row = itemIndex();
  const QRect rect = row >= 0 ? visualRect(model_.index(row)) : QRect();
  const QPoint at =
      rect.isValid() && viewport()->rect().intersects(rect) ? rect.bottomLeft() : QPoint(0, 0);
  emit contextMenuWanted(viewport()->mapToGlobal(at));
}

void PictureList::scrollContentsBy(int dx, int dy) {
  forgetBadRows();
  QListView::scrollContentsBy(dx, dy);
}

} // namespace lantavue
