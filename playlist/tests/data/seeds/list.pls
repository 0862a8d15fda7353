[playlist]
NumberOfEntries=2
File1=a.mp3
Title1=A
Length1=10
File2=\\server\share\b.mp3
Length2=-1
Version=2
