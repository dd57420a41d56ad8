#pragma once

#include <QObject>

class QTimer;

// Hands the memory the program has freed back to the system.
//
// The C library keeps freed memory for the next allocation and returns to
// the system only what lies at the top of its heap. A page let go of frees
// its share of the program (megabytes: what the engine kept for its
// renderer, its frames and its surfaces) all over the heap, where it would
// stay resident for as long as the program runs; so a moment after pages
// were let go of, every free page of the heap is handed back.
class FreedMemory : public QObject {
    Q_OBJECT
public:
    // The engine frees a page's share over a moment after its renderer
    // ends; pages let go of within this time are handed back together.
    static constexpr int kSettleMs = 2000;

    explicit FreedMemory(QObject* parent = nullptr);

    // A page was let go of: its memory is handed back once it is free.
    void pageLetGo();

private:
    void handBack();

    QTimer* m_timer = nullptr;
};
