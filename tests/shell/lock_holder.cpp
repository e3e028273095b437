// Holds a workspace lock the way another run of zunt does: takes the lock
// file given, says "locked" on standard output, and lets go when its
// standard input ends (or when it is killed).
#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  QLockFile lock(QString::fromLocal8Bit(argv[1]));
  lock.setStaleLockTime(0);
  if (!lock.tryLock(0)) return 1;
  std::puts("locked");
  std::fflush(stdout);
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return 1;
  in.readAll();
  lock.unlock();
  return 0;
}
