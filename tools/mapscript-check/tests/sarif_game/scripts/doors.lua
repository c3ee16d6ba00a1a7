function Open()
  SetTimr("Open", 1)
end
