/*
 * Checks how a partition name leads to its disk's name, and that the removable-media test can be
 * replaced.
 */
#include "Amovible.h"

#include <gtest/gtest.h>

TEST(Amovible, UnePartitionDesigneSonDisque) {
  struct Cas {
    // A disk name that itself ends in a digit loses "p1" whole, yet mmcblk0 alone keeps its 0.
    const char* Partition;
    const char* Disque;
  } cas[] = {{"sdb1", "sdb"}, {"sdb", "sdb"}, {"mmcblk0p1", "mmcblk0"}, {"mmcblk0", "mmcblk0"},
             {"nvme0n1p2", "nvme0n1"}, {"nvme0n1", "nvme0n1"}, {"vda3", "vda"}};
  for (const Cas& c : cas)
    EXPECT_EQ(PeripheriqueParent(QString::fromLatin1(c.Partition)), QString::fromLatin1(c.Disque)) << c.Partition;
}

TEST(Amovible, UnDossierTemporaireNEstPasAmovibleEtLeTestSeRemplace) {
  EXPECT_FALSE(EstSurSupportAmovible(QString()));
  EXPECT_FALSE(EstSurSupportAmovible(QStringLiteral("/proc/self")));
  FixerTestAmovible([](const QString& c) { return c.startsWith(u"/media"); });
  EXPECT_TRUE(EstSurSupportAmovible(QStringLiteral("/media/cle/base.kal")));
  // A null function ends the replacement, so the same path is no longer removable.
  FixerTestAmovible(nullptr);
  EXPECT_FALSE(EstSurSupportAmovible(QStringLiteral("/media/cle/base.kal")));
}
