#pragma once

#include "window/form/file_name_text.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWindow>

#include <functional>
#include <iterator>
#include <limits>
#include <vector>

namespace lantavue {

// The entries of the picture list: a text and a check mark each, in list order.
// A model rather than one widget item per entry, so that a folder of 100,000
// pictures fills the list at once.
class PictureListModel : public QAbstractListModel {
  Q_OBJECT
public:
  struct Entry {
    QString text;
    bool checked = false;
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const std::vector<Entry>& entries() const { return entries_; }
  void setEntries(std::vector<Entry> entries);
  // Replaces the entries with one per item: its text from `name` (a file name's bytes) and its
  // check mark from `checked`, each a callable or a member pointer. The folder scan and an opened
  // playlist both fill the list this way.
  template <typename Items, typename Name, typename Checked>
  void setEntriesFrom(const Items& items, Name name, Checked checked) {
    std::vector<Entry> made;
    made.reserve(std::size(items));
    for (const auto& item : items)
      made.push_back({nameText(std::invoke(name, item)), std::invoke(checked, item)});
    setEntries(std::move(made));
  }
  void setText(int row, const QString& text);
  void setChecked(int row, bool checked);
  void setAllChecked(bool checked);

private:
  std::vector<Entry> entries_;
};

// The picture list: a check list whose releases of mouse buttons and keys are
// reported to the window, and whose rows can be painted red until next redrawn.
class PictureList : public QListView {
  Q_OBJECT
public:
  explicit PictureList(QWidget* parent = nullptr);

  PictureListModel& entries() { return model_; }
  const PictureListModel& entries() const { return model_; }
  int count() const { return model_.rowCount(); }
  QString text(int row) const;
  void setText(int row, const QString& text) { model_.setText(row, text); }
  bool isChecked(int row) const;
  void setChecked(int row, bool checked) { model_.setChecked(row, checked); }

  // The selected entry, -1 for none.
  int itemIndex() const;
  void setItemIndex(int row);

  // Paints the row red. The list does not keep it: the next redraw of the row (its check
  // mark or the selection changed, scrolling, the window resized or uncovered) takes the red
  // away.
  void markBad(int row);
  bool isMarkedBad(int row) const { return badRows_.contains(row); }

signals:
  void mouseReleased();
  void keyReleased(int key);
  void contextMenuWanted(const QPoint& globalPos);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;

private:
  void forgetBadRows(int first = 0, int last = std::numeric_limits<int>::max());
  void forgetBadRow(int row);
  // The menu asked for from the keyboard opens below the selected row.
  void requestMenuAtSelection();

  PictureListModel model_;
  QSet<int> badRows_;
  QPointer<QWindow> watchedWindow_; // the window whose uncovering redraws the list
};

} // namespace lantavue
