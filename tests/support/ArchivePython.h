// Zip archives as another tool writes them (Python's zipfile), for the restore tests. Each
// member is "name=text" (a file holding the text), "name<path" (a copy of the file at path) or
// "name->target" (a symbolic link stored as such, as "zip -y" does).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

inline void ArchivePython(const QString& Archive, const QStringList& Membres) {
  QProcess p;
  const QString script = QStringLiteral(
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "    for m in sys.argv[2:]:\n"
      "        if '->' in m:\n"
      "            n, c = m.split('->', 1)\n"
      "            i = zipfile.ZipInfo(n)\n"
      "            i.create_system = 3\n"
      "            i.external_attr = 0o120777 << 16\n"
      "            z.writestr(i, c)\n"
      "        elif '<' in m:\n"
      "            n, f = m.split('<', 1)\n"
      "            z.write(f, n)\n"
      "        else:\n"
      "            n, t = m.split('=', 1)\n"
      "            z.writestr(n, t)\n");
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script, Archive} + Membres);
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}
