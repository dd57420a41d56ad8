#include "engine/FreedMemory.h"

#include <QTimer>

#include <cstdlib> // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

FreedMemory::FreedMemory(QObject* parent) : QObject(parent) {
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSettleMs);
    connect(m_timer, &QTimer::timeout, this, &FreedMemory::handBack);
}

void FreedMemory::pageLetGo() {
    m_timer->start();
}

void FreedMemory::handBack() {
    // Other C libraries hand free memory back by themselves, or not at all.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
