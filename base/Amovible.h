// Whether a path lies on a removable medium (USB stick, memory card): the mount holding the
// path, its block device, and that device's removable flag in /sys/block.
#pragma once

#include <QString>

#include <functional>

bool EstSurSupportAmovible(const QString& Chemin);

// The device name whose /sys/block entry tells removability: a partition maps to its disk
// ("sdb1" -> "sdb", "mmcblk0p1" -> "mmcblk0", "nvme0n1p2" -> "nvme0n1"). Exposed for its test.
QString PeripheriqueParent(const QString& Peripherique);

// Replaces the test (scripted media); nullptr puts back the system's.
void FixerTestAmovible(bool (*Test)(const QString&));
